/*
 * Gives each test a new temporary program folder holding a fresh master database, with scripted
 * dialogs and cleared run flags and print offsets; the window is always released before that
 * folder is replaced and at teardown.
 */
#include "shellfixture.h"

#include <runflags.h>

#include <QFile>

void ShellFixture::SetUp()
{
    freshHome();
    startScriptedDialogs();
    ui::runFlags() = {};
    ui::printOffsets() = {};
}

void ShellFixture::freshHome()
{
    window.reset();
    m_home = std::make_unique<QTemporaryDir>();
    MasterFixture::create(master());
}

void ShellFixture::TearDown()
{
    window.reset();
    ui::Dialogs::instance().clearQueues();
}

void ShellFixture::writeHomeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(homeFile(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ShellFixture::readHomeFile(const QString &name) const
{
    QFile file(homeFile(name));
    // A missing file reads as the text <missing>, so a comparison with expected bytes fails
    // instead of matching empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

app::GetNumbers &ShellFixture::loadWindow()
{
    window = std::make_unique<app::GetNumbers>(app::ProgramFolder(homePath()));
    EXPECT_TRUE(window->load());
    return *window;
}
