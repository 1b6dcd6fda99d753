#include <gtest/gtest.h>
#include <screens/screen.h>
#include <widgets/field_style.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

QStringList names(const QList<QWidget*>& widgets) {
    QStringList out;
    for (QWidget* w : widgets) out << w->objectName();
    return out;
}

TEST(FieldStyle, TabPositionZeroPutsTheBoxFirstAndTabFollowsIt) {
    screens::Screen screen("試験", "試験");
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(&screen);
    QList<QLineEdit*> boxes;
    for (const char* name : {"a", "b", "c", "d"}) {
        auto* box = new QLineEdit(&screen);
        box->setObjectName(name);
        layout->addWidget(box);
        boxes << box;
    }
    screen.show();
    QApplication::setActiveWindow(&screen);
    boxes[1]->setFocus();

    field_style::moveToTabFront(boxes[2]);
    EXPECT_EQ(names(field_style::tabOrder(&screen)), (QStringList{"c", "a", "b", "d"}));
    field_style::moveToTabFront(boxes[3]);
    EXPECT_EQ(names(field_style::tabOrder(&screen)), (QStringList{"d", "c", "a", "b"}));
    EXPECT_EQ(QApplication::focusWidget(), boxes[1]) << "the focus does not move";

    // Tab walks the screen's own order, wrapping at its end.
    QTest::keyClick(boxes[1], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), boxes[3]);
    QTest::keyClick(boxes[3], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), boxes[2]);
    QTest::keyClick(boxes[2], Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), boxes[3]);

    field_style::setTextColour(boxes[0], field_style::kFailingText);
    EXPECT_EQ(field_style::textColour(boxes[0]), QColor(255, 0, 0));
}

}  // namespace
