# The live question form.
list(APPEND KAVRO_QUESTIONS_SOURCES
    CodeBox.cpp
    OneLineTextEdit.cpp
    frmEnterQA.cpp
)
