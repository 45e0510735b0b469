# Bad input in the question editor's boxes.
kavro_add_test(question_fault_tests WIDGETS
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/lesson/LessonFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuestionEditorFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuestionEditorBadInputTest.cpp
    LIBS kavro_questions)
target_include_directories(question_fault_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/lesson)
