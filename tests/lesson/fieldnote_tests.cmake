kavro_add_test(fieldnote_tests WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/FieldNoteTest.cpp LIBS kavro_lesson)
