#pragma once

#include "KavroTest.h"
#include "Windows.h"

#include "files/AuditLog.h"
#include "lesson/frmClassAct.h"
#include "platform/Form.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QApplication>
#include <QTest>

namespace kavro::test {

// A lesson under way: the class activity screen (controls only), the name tables, the
// audit log open and empty.
class LessonDialogTest : public KavroTest {
protected:
    void SetUp() override
    {
        KavroTest::SetUp();
        InitActivityTables();
        gClassAct = new frmClassAct;
        gEpNo = 1;
        gSegNo = 1;
        OpenAuditLog(logPath(), LineStream::Mode::Truncate);
    }


    QString logPath() const { return programPath(QStringLiteral("12-3-4.bak")); }
    QByteArray logBytes() const { return ReadBytes(logPath()); }

    static void activate(QWidget* w) { ActivateWindow(w); }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // Keys go where the focus is, as the observer's do.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* w = focused();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k, modifiers);
    }

    static void type(const QString& text)
    {
        QWidget* w = focused();
        ASSERT_NE(w, nullptr);
        QTest::keyClicks(w, text);
    }
};

} // namespace kavro::test
