// Anchoring: controls follow the right and bottom edges by their tags, frames included, and a size
// that would turn negative is left alone.
#include "anchoring.h"

#include <QFrame>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// One row of the layout table: a button's name, its tag, its starting rectangle, and the change
// expected for each edge.
struct Control {
    const char *name;
    const char *tag;
    QRect rect;
    // Expected change when the window grows by (dw, dh): multiples of dw for left/width, dh for top/height.
    int left, top, width, height;
};

// Window 400 x 300. The frame "fraBox" holds "inFrame"; the grid gets a cell editor after recording.
const QList<Control> controls = {
    {"btnRx", "rx", {300, 10, 80, 20}, 1, 0, 0, 0},
    {"btnRy", "ry", {10, 260, 80, 20}, 0, 1, 0, 0},
    {"btnRxy", "rXy", {300, 260, 80, 20}, 1, 1, 0, 0},
    {"btnSx", "Sx", {10, 40, 200, 20}, 0, 0, 1, 0},
    {"btnSy", "sy", {10, 70, 30, 100}, 0, 0, 0, 1},
    {"btnSxy", "SXY", {50, 70, 100, 100}, 0, 0, 1, 1},
    {"btnSyrx", "syRx", {350, 70, 30, 100}, 1, 0, 0, 1},
    {"btnRysx", "rySx", {10, 230, 200, 20}, 0, 1, 1, 0},
    {"btnRxsy", "rxsy", {200, 200, 50, 20}, 0, 0, 0, 0},
    {"btnOther", "stretch", {250, 200, 50, 20}, 0, 0, 0, 0},
    {"btnNone", "", {320, 200, 50, 20}, 0, 0, 0, 0},
};

// The creation order sets the order anchorControls reports: the table's buttons, then the frame
// and its child, the grid, the button after it, and the menu bar.
class AnchoredWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        for (const Control &c : controls)
            add(new QPushButton(&window), c.name, c.tag, c.rect);
        frame = new QFrame(&window);
        add(frame, "fraBox", "sxy", {160, 70, 130, 120});
        inFrame = new QPushButton(frame);
        add(inFrame, "inFrame", "sx", {10, 10, 100, 20});
        grid = new QTableWidget(3, 2, &window);
        add(grid, "grdList", "sy", {300, 100, 90, 90});
        afterGrid = new QPushButton(&window);
        add(afterGrid, "btnAfterGrid", "rx", {300, 195, 80, 20});
        auto *menus = new QMenuBar(&window);
        menus->setObjectName("mnuBar");
        menus->addMenu("&File")->addAction("Open");
    }

    static void add(QWidget *w, const char *name, const char *tag, QRect rect)
    {
        w->setObjectName(QLatin1String(name));
        // The tag is set as the dynamic property "tag" on each widget.
        w->setProperty("tag", QString::fromLatin1(tag));
        w->setGeometry(rect);
    }

    QRect rectOf(const char *name) const
    {
        // geometry() is relative to the parent, so inFrame's rectangle is in the frame's
        // coordinates.
        return window.findChild<QWidget *>(QLatin1String(name))->geometry();
    }

    QWidget window;
    QFrame *frame = nullptr;
    QPushButton *inFrame = nullptr;
    QTableWidget *grid = nullptr;
    QPushButton *afterGrid = nullptr;
};

} // namespace

TEST_F(AnchoredWindow, EnumeratesControlsDepthFirstWithoutInnerParts)
{
    QStringList names;
    for (const QWidget *w : ui::anchorControls(&window))
        names << w->objectName();
    QStringList expected;
    for (const Control &c : controls)
        expected << QLatin1String(c.name);
    // A frame's child comes right after the frame. The grid adds no entries for its own inner
    // widgets, and the menu bar is listed last.
    expected << "fraBox" << "inFrame" << "grdList" << "btnAfterGrid" << "mnuBar";
    EXPECT_EQ(names, expected);
}

TEST_F(AnchoredWindow, RecordsDistancesToTheWindowEdges)
{
    const ui::AnchorRecord record = ui::recordAnchors(&window, 400, 300);
    // The five extra entries are fraBox, inFrame, grdList, btnAfterGrid and mnuBar.
    ASSERT_EQ(record.size(), controls.size() + 5);
    // Each entry is the window's width minus the control's right edge and the window's height
    // minus its bottom edge. btnRx spans 300 + 80 = 380 and 10 + 20 = 30, giving (20, 270).
    EXPECT_EQ(record[0], QPoint(400 - 380, 300 - 30)); // btnRx
    // Inside the frame: its own position, the window's size.
    EXPECT_EQ(record[controls.size() + 1], QPoint(400 - 110, 300 - 30));
}

TEST_F(AnchoredWindow, GrowingMovesAndStretchesByTag)
{
    const ui::AnchorRecord record = ui::recordAnchors(&window, 400, 300);
    grid->setItem(0, 0, new QTableWidgetItem("x"));
    // The editor widget exists only after recording. The later controls must still pair with their
    // own entries, which btnAfterGrid checks.
    grid->openPersistentEditor(grid->item(0, 0)); // a cell editor made after recording
    // The table rows "rxsy", "stretch" and the empty tag expect no change at all.
    const int dw = 40, dh = 30;
    window.resize(400 + dw, 300 + dh);
    ui::applyAnchors(&window, record);

    for (const Control &c : controls) {
        const QRect want(c.rect.left() + c.left * dw, c.rect.top() + c.top * dh,
                         c.rect.width() + c.width * dw, c.rect.height() + c.height * dh);
        EXPECT_EQ(rectOf(c.name), want) << c.name << " tagged " << c.tag;
    }
    EXPECT_EQ(rectOf("fraBox"), QRect(160, 70, 130 + dw, 120 + dh));
    // inFrame's recorded distances are taken against the window, so it stretches by the full dw
    // although it sits in the frame.
    EXPECT_EQ(rectOf("inFrame"), QRect(10, 10, 100 + dw, 20)) << "stretches with its frame";
    EXPECT_EQ(rectOf("grdList"), QRect(300, 100, 90, 90 + dh));
    EXPECT_EQ(rectOf("btnAfterGrid"), QRect(300 + dw, 195, 80, 20)) << "pairing kept past the grid";
}

TEST_F(AnchoredWindow, ShrinkingSkipsNegativeSizesAndGrowingBackRestores)
{
    QList<QRect> before;
    const QList<QWidget *> all = ui::anchorControls(&window);
    for (const QWidget *w : all)
        before << w->geometry();
    const ui::AnchorRecord record = ui::recordAnchors(&window, 400, 300);

    // This shrinks the window by dw = -370 and dh = -280.
    window.resize(30, 20);
    ui::applyAnchors(&window, record);
    // Sizes that would be negative stay; positions may go negative.
    EXPECT_EQ(rectOf("btnSx").width(), 200);
    EXPECT_EQ(rectOf("btnSy").height(), 100);
    EXPECT_EQ(rectOf("btnSxy").size(), QSize(100, 100));
    // The left edge is the new width minus the control's width minus the recorded distance: 30 -
    // 80 - 20 = -70. At 400 wide the same formula gives 400 - 80 - 20 = 300 again.
    EXPECT_EQ(rectOf("btnRx").left(), 30 - 80 - 20);
    // btnRysx moves to top 20 - 20 - 50 = -50. Its width of 200 - 370 would be negative, so it
    // stays 200.
    EXPECT_EQ(rectOf("btnRysx"), QRect(10, 20 - 20 - 50, 200, 20));
    EXPECT_EQ(rectOf("btnSyrx"), QRect(30 - 30 - 20, 70, 30, 100));

    // Positions come from the recorded distances, not from the last size, so returning to 400 x
    // 300 restores every start rectangle.
    window.resize(400, 300);
    ui::applyAnchors(&window, record);
    for (qsizetype k = 0; k < all.size(); ++k)
        EXPECT_EQ(all[k]->geometry(), before[k]) << all[k]->objectName().toStdString();
}
