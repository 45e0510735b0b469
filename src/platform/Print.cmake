# Printing a window's image: the print seam and the program's printer. Its own library,
# because only the report windows print.
add_library(kavro_platform_print STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Print.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtPrintHandler.cpp
)
target_include_directories(kavro_platform_print PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(kavro_platform_print PUBLIC kavro_platform kavro_platform_widgets Qt6::PrintSupport Qt6::Widgets)
