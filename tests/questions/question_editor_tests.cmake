kavro_add_test(question_editor_tests WIDGETS
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/lesson/LessonFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuestionEditorFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuestionEditorOpeningTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuestionEditorCodingTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuestionEditorListTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuestionEditorProofTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuestionEditorFaultTest.cpp
    LIBS kavro_questions)
target_include_directories(question_editor_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/lesson)
