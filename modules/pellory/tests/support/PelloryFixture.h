#pragma once

#include "QtPrinters.h"
#include "support/ModalScript.h"
#include "support/Songs.h"
#include "support/TestHost.h"

#include "ScriptedAnswerer.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::IDNO;
using platform::IDYES;
using songs::Tag1;
using songs::Tag2;
using testhost::reports;

// Each test: a scratch folder of songs, the module's settings file removed before and after,
// boxes answered by a scripted answerer, windows driven by a modal script.
class PelloryFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString file(const QString& name) const { return scratch.filePath(name); }
    QStringList files(const QStringList& names) const;
    // The names of the scratch folder's files (and folders, with a final "/"), sorted.
    QStringList listing(const QString& folder = QString()) const;

    // The module's settings file: beside this test program, which plays the program.
    static QString settingsPath();
    static QString setting(const QString& section, const QString& key);
    static void setSetting(const QString& section, const QString& key, const QString& value);

    // One call as the program makes it: load the module, call the export with the files,
    // unload it. Fails the test when a window is left open, a step of the script never ran or
    // the module stays loaded.
    void runOperation(const char* exportName, const QStringList& files);

    QTemporaryDir scratch;
    ScriptedAnswerer answerer;
    ModalScript script;
};
