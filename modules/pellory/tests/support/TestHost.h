#pragma once

#include "Records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// This test program plays the program for the module: it exports the program's call-back
// functions (HostExports.h) and the optional box function (HostMessageBox.h). The tag ones
// forward to the tag library's core; UpdateFiles and the tag writes are recorded here.
namespace testhost {

struct Report {
    QStringList files;
    QStringList newNames;
};

struct TagWrite {
    int version; // 1 or 2
    QString path;
};

const std::vector<Report>& reports();
const std::vector<TagWrite>& tagWrites();
void reset();

// Runs before each tag read the module asks for, with the file's path: a test acts there in
// the middle of a run, as the user would between two files.
void setTagReadHook(std::function<void(const QString& path)> hook);
// Changes each ID3v1 record the module reads, after the tag library has read it: a program
// may hand the module texts the tag library here would never produce.
void setTag1Filter(std::function<void(TTag1Rec&)> filter);
// Makes every tag write to that path answer "write failed" without touching the file.
void failWritesTo(const QString& path);
// Runs when the module reports, before the report is recorded (the module's window still
// exists then).
void setReportHook(std::function<void()> hook);

} // namespace testhost
