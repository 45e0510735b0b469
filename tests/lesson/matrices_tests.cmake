# The matrices form and the matrices file reader.
kavro_add_test(matrices_tests WIDGETS
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/MatricesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SurReaderTest.cpp
    LIBS kavro_lesson)
