// A wizard's step: Next and Previous move it one page, it never goes below the welcome page, and each
// window's step is its own.
#include "wizardpanels.h"
#include "wizardstep.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using ui::WizardStep;

TEST(WizardStep, MovesOnePageAndStopsAtTheWelcomePage)
{
    struct Case {
        const char *moves; // n Next, p Previous, r reset, digits set
        int expected;
    };
    const Case cases[] = {
        {"", 0}, {"n", 1}, {"nn", 2}, {"nnp", 1}, {"p", 0}, {"ppn", 1},
        {"nnr", 0}, {"3", 3}, {"3p", 2}, {"nn0", 0},
    };
    for (const Case &c : cases) {
        WizardStep step;
        for (const char *m = c.moves; *m; ++m) {
            if (*m == 'n')
                step.next();
            else if (*m == 'p')
                step.previous();
            else if (*m == 'r')
                step.reset();
            else
                step.set(*m - '0');
        }
        EXPECT_EQ(step.value(), c.expected) << c.moves;
    }
    WizardStep below;
    below.set(-2);
    EXPECT_EQ(below.value(), 0);
}

TEST(WizardStep, EachWizardKeepsItsOwnStep)
{
    WizardStep dupes, unmatched;
    dupes.next();
    dupes.next();
    unmatched.reset();
    unmatched.next();
    EXPECT_EQ(dupes.value(), 2);
    EXPECT_EQ(unmatched.value(), 1);
}

TEST(WizardPanels, DressesTheNamedParts)
{
    QWidget window;
    auto *header = new QWidget(&window);
    header->setObjectName(QStringLiteral("picHeader"));
    auto *line = new QLabel(QStringLiteral("Select Fields with dupes"), header);
    line->setObjectName(QStringLiteral("lblHeader"));
    auto *image = new QLabel(header);
    image->setObjectName(QStringLiteral("imgWizard(0)"));
    auto *other = new QLabel(&window);
    other->setObjectName(QStringLiteral("Label1"));

    ui::dressWizard(&window);
    EXPECT_TRUE(header->autoFillBackground());
    EXPECT_EQ(header->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(line->font().bold());
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_TRUE(other->pixmap().isNull());
    EXPECT_FALSE(other->font().bold());
}

} // namespace
