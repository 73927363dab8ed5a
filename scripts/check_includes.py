#!/usr/bin/env python3
"""Checks which folder includes which (docs/architecture.md, "Layers"), the walls of the
list: only the list store names the list's entries, only app/list writes the store, and the
windows that show the list hold no load of lines; that only the program object owns the module
host and only the program entry makes the program object; and that the program keeps no mutable
process-wide variable but the exported call-backs' handle.

    scripts/check_includes.py [ROOT]        checks the tree (the repository by default)
    scripts/check_includes.py --self-test   plants offences in a copy and expects the check
                                            to catch each of them

Every source and header outside tests/, testsupport/ and bench/ is read; each quoted include
is resolved to the folder that holds it, and that folder must be one the including folder may
use. A folder may always include itself. Angle-bracket includes are checked only for Qt where a
folder must do without it. Exits with 1 and one line per offence when anything is out of place.
"""

import os
import re
import shutil
import sys
import tempfile

# The folders of the tree, lowest layer first, with the folders each may include. A new folder
# is one more line here.
PLATFORM = ["platform/core", "platform/qt", "platform/moduleinfo"]
LOWER = PLATFORM + ["components", "taglib"]
# The windows of the program in the order the program creates them: a window may include the
# windows created before it, never one created after it. The save dialog comes before the tag
# panel, which creates it for each save.
WINDOWS = [
    "app/finder",
    "app/tagsave",
    "app/tagpanel",
    "app/folder",
    "app/config",
    "app/colsearch",
    "app/tagcopy",
    "app/player",
    "app/modulemanager",
    "app/filecommands",
]
RULES = {
    "platform/core": [],
    "platform/qt": ["platform/core"],
    "platform/moduleinfo": ["platform/core"],
    "taglib": ["platform/core"],
    "components": PLATFORM,
    # The overwrite question of a job is the components' one, shared with the batch module.
    "filelib": PLATFORM + ["components"],
    "modules/pellory": PLATFORM + ["components"],
    "app/list": PLATFORM + ["taglib"],
    # The module host: the module table (a DnArray of the components) and the modules' files.
    "app/modulehost": PLATFORM + ["components"],
    # The program without windows: the list, the tables (DnArray), the module host, the
    # settings (the settings store's file reader).
    "app/program": LOWER + ["app/list", "app/modulehost"],
    "app/dock": PLATFORM + ["components"],
    # What the program draws itself: its pictures and the colours kept readable.
    "app/look": PLATFORM,
    # The about box is created for each showing by the main window's command.
    "app/about": PLATFORM,
    "app/mainwindow": LOWER
    + ["app/list", "app/modulehost", "app/program", "app/dock", "app/look", "app/about"],
    "app/exports": LOWER
    + ["app/list", "app/modulehost", "app/program", "app/dock", "app/look", "app/mainwindow"]
    + WINDOWS,
    "app/main.cpp": LOWER
    + ["app/list", "app/modulehost", "app/program", "app/dock", "app/look", "app/mainwindow",
       "app/exports"]
    + WINDOWS,
}
for index, window in enumerate(WINDOWS):
    RULES[window] = (
        LOWER
        + ["app/list", "app/modulehost", "app/program", "app/dock", "app/look", "app/about",
           "app/mainwindow"]
        + WINDOWS[:index]
    )
# The file commands hand their jobs to the file library.
RULES["app/filecommands"] = RULES["app/filecommands"] + ["filelib"]

# Folders that must not use Qt at all, and folders that must not use its widgets: neither their
# headers nor their classes by name (a declared `class QWidget;`).
NO_QT = {"platform/core", "platform/moduleinfo", "taglib"}
NO_WIDGETS = {"app/list", "app/modulehost", "app/program"}

# The list's entries (the listed paths) have one owner, the list store of app/list/: the rest of
# the program reads and changes them through its calls and never names the container (the
# design's "Filelist", the store's entries()).
ENTRIES_OWNER = "app/list"
ENTRIES_NAMES = re.compile(r"\bFilelist\b|\bentries\(\)")
# The list session (app/list) is the store's one writer: elsewhere the store is only ever named
# const (the compiler then refuses every writing call), as a scope or as a header's name.
WRITABLE_STORE = re.compile(r"(?<!const )(?<!class )\bFileListModel\b(?!::|\.h\b)")
# Loading lines is the session's: the windows that show the list and start its loads neither
# read files into lines nor load a line of their own.
NO_LOAD_LOOP = {"app/finder", "app/filecommands", "app/mainwindow"}
LOAD_NAMES = re.compile(r"\bLineReader\b|\bSizeLookahead\b|\bloadLine\s*\(")
# Whether a load appends is an argument of the load, not a flag for the program.
DROP_FLAG = re.compile(r"\bDropAppend\b")
COMMENT = re.compile(r"//[^\n]*")

# The program object makes one module host and owns it (app/program); the module manager and
# the main window's menus only view it. Elsewhere in app/ a ModuleHost object, member or owning
# pointer is out of place; a reference or plain pointer to the program's is not.
HOST_OWNER = "app/program"
HOST_HOME = "app/modulehost"
HOST_OWNED = re.compile(r"\bModuleHost\s+[A-Za-z_]\w*\s*[;({=]"
                        r"|\b(?:new|make_unique|make_shared|unique_ptr|shared_ptr|optional)"
                        r"\s*<?\s*ModuleHost\b")
# The program entry alone makes the program object (tests make their own).
PROGRAM_MAKER = "app/main.cpp"
PROGRAM_MADE = re.compile(r"\bProgram\s+[A-Za-z_]\w*\s*[({]"
                          r"|\b(?:new|make_unique|make_shared|optional)\s*<?\s*Program\b")
# The windows share what they share through the program object and their constructors: no file
# of app/ declares a mutable variable for the whole process (a window's instance, a current
# line, a settings source) at namespace scope or as a function's static, but the one handle the
# exported call-backs reach the program by (and a mutex that guards a C library's own
# process-wide cursor). Constants are welcome.
HANDLE_HOME = "app/exports/UpdateFilesExport.cpp"
PROCESS_VARIABLE = re.compile(
    r"^(?:extern\s+)?(?!(?:const|constexpr|using|typedef|return|static_assert|class|struct|enum|"
    r"namespace|template|friend|extern\s+\"C\")\b)[A-Za-z_][\w:<>,]*(?:\s*[*&])?\s+[*&]?"
    r"[A-Za-z_]\w*\s*(?:=[^=;][^;]*)?;",
    re.M)
STATIC_VARIABLE = re.compile(r"^\s+static\s+(?!const\b|constexpr\b|std::mutex\b)"
                             r"[A-Za-z_][\w:<>,]*(?:\s*[*&])?\s+[A-Za-z_]\w*\s*[;={]", re.M)

SKIPPED_PARTS = {"tests", "testsupport", "bench", "build", ".git"}
SOURCE = re.compile(r"\.(cpp|h)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def folder_of(relative):
    """The rules' folder a file of the tree belongs to, None when no rule names it."""
    if relative in RULES:
        return relative
    best = None
    for folder in RULES:
        if relative.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def sources(root):
    for top in ["platform", "taglib", "components", "app", "filelib", "modules"]:
        for directory, subdirs, files in os.walk(os.path.join(root, top)):
            subdirs[:] = [d for d in subdirs if d not in SKIPPED_PARTS]
            for name in files:
                if SOURCE.search(name):
                    yield os.path.relpath(os.path.join(directory, name), root)


def resolve(root, including, target):
    """The file a quoted include names: beside the including file, then from app/, components/
    or platform/ for a path with a folder, then in the folders whose headers are included by
    their bare names (the platform folders, taglib and filelib)."""
    candidates = [os.path.join(os.path.dirname(including), target)]
    if "/" in target:
        candidates += [os.path.join(top, target) for top in ["app", "components", "platform"]]
    candidates += [os.path.join(folder, target) for folder in PLATFORM + ["taglib", "filelib"]]
    for candidate in candidates:
        if os.path.isfile(os.path.join(root, candidate)):
            return os.path.normpath(candidate)
    return None


def widgets_headers():
    """The names of Qt's widget headers (QWidget, QDialog, ...), when Qt's headers are found."""
    for base in ["/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6"]:
        path = os.path.join(base, "QtWidgets")
        if os.path.isdir(path):
            return {name for name in os.listdir(path) if name.startswith("Q") and "." not in name}
    return set()


def check(root):
    offences = []
    widgets = widgets_headers()
    widget_names = re.compile(r"\b(" + "|".join(sorted(widgets)) + r")\b") if widgets else None
    for relative in sorted(sources(root)):
        folder = folder_of(relative)
        if folder is None:
            offences.append(f"{relative}: its folder has no line in scripts/check_includes.py")
            continue
        allowed = set(RULES[folder]) | {folder}
        with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as source:
            text = source.read()
        if (relative.startswith("app/") and not relative.startswith(ENTRIES_OWNER + "/")
                and ENTRIES_NAMES.search(text)):
            offences.append(f"{relative}: names the list's entries, which only {ENTRIES_OWNER} "
                            "may hold")
        code = COMMENT.sub("", text)
        if (relative.startswith("app/") and not relative.startswith(ENTRIES_OWNER + "/")
                and WRITABLE_STORE.search(code)):
            offences.append(f"{relative}: names the list's store other than const; only "
                            f"{ENTRIES_OWNER} writes it")
        if folder in NO_LOAD_LOOP and LOAD_NAMES.search(code):
            offences.append(f"{relative}: reads lines itself; loads are the list session's")
        if DROP_FLAG.search(code):
            offences.append(f"{relative}: a drop's append is an argument of the load, not a flag")
        if (relative.startswith("app/") and not relative.startswith(HOST_OWNER + "/")
                and not relative.startswith(HOST_HOME + "/") and HOST_OWNED.search(code)):
            offences.append(f"{relative}: owns a ModuleHost; only {HOST_OWNER} makes the "
                            "program's one")
        if (relative.startswith("app/") and relative != PROGRAM_MAKER
                and PROGRAM_MADE.search(code)):
            offences.append(f"{relative}: makes a Program; only {PROGRAM_MAKER} makes the "
                            "program object")
        if relative.startswith("app/") and relative != HANDLE_HOME:
            variable = PROCESS_VARIABLE.search(code) or STATIC_VARIABLE.search(code)
            if variable:
                offences.append(f"{relative}: {variable.group(0).strip()}: a mutable variable "
                                "for the whole process; hand it through the program object")
        if folder in NO_WIDGETS and widget_names:
            named = widget_names.search(INCLUDE.sub("", code))
            if named:
                offences.append(f"{relative}: {named.group(1)}: {folder} does without widgets")
        for kind, target in INCLUDE.findall(text):
            if kind == "<":
                module = target.split("/")[0]
                if folder in NO_QT and module.startswith("Q"):
                    offences.append(f"{relative}: <{target}>: {folder} does without Qt")
                elif folder in NO_WIDGETS and (module in widgets or module == "QtWidgets"):
                    offences.append(f"{relative}: <{target}>: {folder} does without widgets")
                continue
            found = resolve(root, relative, target)
            if found is None:
                offences.append(f'{relative}: "{target}" is no file of the tree')
                continue
            owner = folder_of(found)
            if owner not in allowed:
                offences.append(f'{relative}: "{target}" is in {owner}, above {folder}')
    return offences


def self_test(root):
    """Plants one offence of each kind in a copy of the tree; each must be reported."""
    planted = {
        "app/list/ChangeNotice.cpp": '#include "mainwindow/TF1.h"\n',
        "app/look/Pictures.cpp": '#include "mainwindow/TF1.h"\n',
        "app/program/Program.cpp": '#include "mainwindow/FileListView.h"\n',
        "app/program/Settings.cpp": "#include <QCheckBox>\n",
        "app/program/ColumnStore.h": "class QWidget;\nvoid planted(QWidget* parent);\n",
        "app/mainwindow/TF1.cpp": "Program* planted = new Program(QString());\n",
        "app/config/TConfigF.h": "class TConfigF;\nextern TConfigF* ConfigF;\n",
        "app/tagpanel/TTagF.cpp": "TTagF* TagF = nullptr;\n",
        "app/list/ListSession.cpp": "int SelectedLine = -1;\n",
        "app/folder/TFolderF.cpp": "void planted() {\n    static int calls = 0;\n    ++calls;\n}\n",
        "app/mainwindow/TF1WindowCommands.cpp": '#include "finder/TFinderF.h"\n',
        "app/finder/TFinderF.cpp": '#include "tagcopy/TTagerF.h"\n',
        "app/tagcopy/TTagerF.cpp": '#include "Brackwel.h"\n',
        "app/list/DisplayText.cpp": "#include <QWidget>\n",
        "app/modulehost/ModuleHost.cpp": '#include "mainwindow/TF1.h"\n',
        "app/modulehost/ModuleLibrary.cpp": "#include <QDialog>\n",
        "app/modulehost/ModuleTable.h": "class QWidget;\nvoid planted(QWidget* parent);\n",
        "app/modulemanager/TToolsF.h": "struct Planted {\n    ModuleHost host_;\n};\n",
        "app/mainwindow/TF1ModuleMenus.cpp": "auto planted = std::make_unique<ModuleHost>();\n",
        "taglib/Tag1.cpp": '#include "MessageBox.h"\n',
        "platform/core/Bstr.cpp": "#include <QString>\n",
        "app/filecommands/FileCommands.cpp": "// F1->lview->model()->entries()\n",
        "app/tagsave/TSaveTagF.cpp": "// F1->Filelist\n",
        "app/colsearch/TSortF.cpp": "FileListModel* store = nullptr;\n",
        "app/mainwindow/TF1ListCommands.cpp": '#include "list/LineReader.h"\n',
        "app/filecommands/FileJobLists.cpp": "void load(ListSession& s) { s.loadLine(0); }\n",
        "app/list/DroppedFiles.cpp": "bool DropAppend = true;\n",
    }
    with tempfile.TemporaryDirectory() as scratch:
        for top in ["platform", "taglib", "components", "app", "filelib", "modules"]:
            shutil.copytree(os.path.join(root, top), os.path.join(scratch, top))
        if check(scratch):
            print("the tree fails the check before anything was planted", file=sys.stderr)
            return 1
        for relative, line in planted.items():
            path = os.path.join(scratch, relative)
            with open(path, encoding="utf-8") as source:
                text = source.read()
            with open(path, "w", encoding="utf-8") as source:
                source.write(line + text)
        offences = check(scratch)
        missed = [relative for relative in planted
                  if not any(offence.startswith(relative + ":") for offence in offences)]
        for relative in missed:
            print(f"not caught: {relative}: {planted[relative].strip()}", file=sys.stderr)
        return 1 if missed else 0


def main(argv):
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test(here)
    root = os.path.abspath(argv[1]) if len(argv) > 1 else here
    offences = check(root)
    for offence in offences:
        print(offence, file=sys.stderr)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
