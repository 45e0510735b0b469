# Splitting, merging and moving segments and episodes: the two dialogs of the editor.
list(APPEND KAVRO_EDITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dlgDivideTime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmChooseQAs.cpp
)
