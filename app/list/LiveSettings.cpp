#include "list/LiveSettings.h"

#include "config/TConfigF.h"
#include "mainwindow/MainState.h"
#include "mainwindow/TF1.h"

#include <QCheckBox>

bool setting(QCheckBox* TConfigF::*box) {
    return ConfigF && (ConfigF->*box) && (ConfigF->*box)->isChecked();
}

int autoSortColumnIndex() {
    if (!ConfigF || !F1)
        return -1;
    const FileListModel* model = F1->lview->model();
    for (int column = 0; column < model->columnTotal() - 1; ++column) {
        if (model->column(column).caption == ConfigF->AutoSortColumn)
            return column;
    }
    return -1;
}
