# The question editor and the class activity screen's side of opening it.
list(REMOVE_ITEM KAVRO_QUESTIONS_SOURCES QuestionEditorStandIn.cpp)
list(APPEND KAVRO_QUESTIONS_SOURCES frmQA.cpp QuestionRows.cpp ClassActQuestionCaller.cpp)
