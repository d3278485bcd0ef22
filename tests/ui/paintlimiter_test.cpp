// A window behind a paint limiter paints a burst of changes once per interval of its clock, not once per
// change, and still ends showing the last change. The clock is the test's, so the outcome does not
// depend on how fast the machine runs the burst.
#include "paintlimiter.h"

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

// Changes the label `count` times, letting the window process its events after each.
void burst(CountingLabel &label, int count, int first = 0)
{
    for (int i = first; i < first + count; ++i) {
        label.setText(QString::number(i));
        QCoreApplication::processEvents();
    }
}

// Gives the limiter's deferred paint time to come (it runs on a real timer of one interval).
void settle()
{
    QTest::qWait(100);
}

class PaintLimiterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        label = new CountingLabel(QStringLiteral("start"), &window);
        new ui::PaintLimiter(&window, 20, [this] { return now; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        label->paints = 0;
    }

    qint64 now = 1000;
    QWidget window;
    CountingLabel *label = nullptr;
};

} // namespace

TEST(PaintLimiter, WithoutALimiterEveryChangePaints)
{
    QWidget plain;
    auto *label = new CountingLabel(QStringLiteral("start"), &plain);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    label->paints = 0;
    burst(*label, 200);
    EXPECT_GT(label->paints, 150);
}

TEST_F(PaintLimiterTest, ABurstWithinOneIntervalPaintsOnceThenTheLastChange)
{
    // The clock stands still: however long the burst takes, only its first change paints at once.
    now += 20;
    burst(*label, 200);
    settle();
    EXPECT_EQ(label->paints, 1);
    EXPECT_EQ(label->paintedText, QStringLiteral("0"));

    // When the interval is over the changes made meanwhile are painted together.
    now += 20;
    QTRY_COMPARE(label->paintedText, QStringLiteral("199"));
    settle();
    EXPECT_EQ(label->paints, 2);
}

TEST_F(PaintLimiterTest, ChangesJustAfterAPaintWaitForTheWholeInterval)
{
    now += 20;
    burst(*label, 1);
    ASSERT_EQ(label->paints, 1);
    const struct {
        qint64 advance;
        int paints;
    } steps[] = {{5, 1}, {14, 1}, {1, 2}, {19, 2}, {30, 3}};
    int next = 1;
    for (const auto &step : steps) {
        now += step.advance;
        burst(*label, 10, next);
        next += 10;
        settle();
        EXPECT_EQ(label->paints, step.paints) << "after " << step.advance << " more ms";
    }
    // A paint may have come in the middle of the last burst; the rest shows one interval later.
    now += 20;
    QTRY_COMPARE(label->paintedText, QString::number(next - 1));
}
