// A window behind a paint limiter paints a burst of changes a few times, not once per change, and still
// ends showing the last change.
#include "paintlimiter.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CountingLabel : public QLabel
{
public:
    using QLabel::QLabel;
    int paints = 0;
    QString paintedText;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        paintedText = text();
        QLabel::paintEvent(event);
    }
};

// Changes the label 200 times over about 100 ms, letting the window process its events after each.
void burst(CountingLabel &label)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 200; ++i) {
        label.setText(QString::number(i));
        while (clock.elapsed() < (i + 1) / 2)
            QCoreApplication::processEvents();
    }
}

} // namespace

TEST(PaintLimiter, PaintsABurstAFewTimesAndEndsOnTheLastChange)
{
    QWidget plain;
    auto *unlimitedLabel = new CountingLabel(QStringLiteral("start"), &plain);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    unlimitedLabel->paints = 0;
    burst(*unlimitedLabel);

    QWidget window;
    auto *label = new CountingLabel(QStringLiteral("start"), &window);
    new ui::PaintLimiter(&window, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    label->paints = 0;
    burst(*label);
    QTest::qWait(60);

    EXPECT_GT(unlimitedLabel->paints, 50) << "without a limiter nearly every change paints";
    EXPECT_LE(label->paints, 10) << "about 100 ms at one paint per 20 ms";
    EXPECT_GE(label->paints, 2);
    EXPECT_EQ(label->paintedText, QStringLiteral("199"));
}
