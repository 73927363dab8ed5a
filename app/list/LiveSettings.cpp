/*
 * Reads options from ConfigF's checkboxes, and maps its automatic sort column caption to a column
 * index through F1's list model.
 */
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
    return F1->lview->model()->columnOf(ConfigF->AutoSortColumn);
}
