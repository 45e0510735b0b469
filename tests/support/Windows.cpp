#include "Windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kavro::test {

void ActivateWindow(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
}

QChar AccessKeyOf(const QString& caption)
{
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'&', at + 2)) {
        if (caption[at + 1] != u'&')
            return caption[at + 1].toUpper();
    }
    return {};
}

void TypeAccessKey(QChar letter)
{
    QWidget* active = QApplication::activeWindow();
    ASSERT_TRUE(active) << "no active window to take the key";
    QWidget* focused = QApplication::focusWidget();
    QWidget* target = focused && focused->window() == active ? focused : active;
    QTest::keyClick(target, Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
}

void PressAccessKey(QPushButton* button)
{
    const std::string name = button->objectName().toStdString();
    ASSERT_TRUE(button->isVisible()) << name << " is not shown";
    ASSERT_TRUE(button->isEnabled()) << name << " is not enabled";
    const QChar letter = AccessKeyOf(button->text());
    ASSERT_FALSE(letter.isNull()) << name << " (" << button->text().toStdString() << ") has no access key";
    ASSERT_EQ(QApplication::activeWindow(), button->window())
        << name << ": its window is not the active one, so it takes no keys";
    // Hidden and disabled controls take no access keys, so they share none.
    auto shares = [&](const QWidget* other, const QString& caption) {
        return other != button && other->window() == button->window() && other->isVisible() && other->isEnabled() &&
               AccessKeyOf(caption) == letter;
    };
    for (const QAbstractButton* other : button->window()->findChildren<QAbstractButton*>())
        ASSERT_FALSE(shares(other, other->text()))
            << name << " shares its access key with " << other->objectName().toStdString();
    for (const QLabel* label : button->window()->findChildren<QLabel*>())
        ASSERT_FALSE(label->buddy() && shares(label, label->text()))
            << name << " shares its access key with the label " << label->objectName().toStdString();
    TypeAccessKey(letter);
}

} // namespace kavro::test
