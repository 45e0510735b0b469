kavro_add_test(lesson_dialog_tests WIDGETS
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/LessonDialogTest.h
        ${CMAKE_CURRENT_LIST_DIR}/OfftaskTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AdjustTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AboutTest.cpp
    LIBS kavro_lesson)
