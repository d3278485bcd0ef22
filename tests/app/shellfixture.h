#pragma once

#include "getnumbers.h"
#include "masterfixture.h"

#include <dialogs.h>

#include <QTemporaryDir>

#include "qtprint.h"
#include "windowprobe.h"

#include <gtest/gtest.h>

#include <memory>

// A program folder with a small master database and a loaded main window, dialogs answered by script.
class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A new program folder holding only the master database; the window is dropped.
    void freshHome();

    // Writes a file into the program folder.
    void writeHomeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readHomeFile(const QString &name) const;
    // Makes and loads the main window (not shown).
    app::GetNumbers &loadWindow();

    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(window.get(), name); }

    // Texts of the messages shown since the test began.
    QStringList messages() const { return shownMessages(); }
    QString homeFile(const QString &name) const { return m_home->filePath(name); }
    QString homePath() const { return m_home->path(); }
    QString master() const { return homeFile("masterlist.mdb"); }

    std::unique_ptr<app::GetNumbers> window;

private:
    std::unique_ptr<QTemporaryDir> m_home;
};
