kavro_add_test(live_form_tests WIDGETS
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/../lesson/LessonFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/LiveFormFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EntryTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CommandsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/LiveLessonTest.cpp
    LIBS kavro_app)
target_include_directories(live_form_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../lesson)
