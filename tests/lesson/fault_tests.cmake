# Faults and hostile input across the lesson's windows: a killed lesson, refused entries,
# texts that must not break a file; the lesson without the main menu.
kavro_add_test(lesson_fault_tests WIDGETS
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/LessonFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/LessonCrashTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BadInputTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/StartTimeTest.cpp
    LIBS kavro_app)
target_include_directories(lesson_fault_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
