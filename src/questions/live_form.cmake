# The live question form.
list(APPEND KAVRO_QUESTIONS_SOURCES
    CodeBox.cpp
    frmEnterQA.cpp
)
