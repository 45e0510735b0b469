kavro_add_test(lesson_tests WIDGETS
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/LessonFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ClassIdTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ClassActTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EndOfClassTest.cpp
    LIBS kavro_app)
target_include_directories(lesson_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
