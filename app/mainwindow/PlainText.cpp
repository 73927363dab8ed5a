/*
 * Leaves text that Qt would not read as markup unchanged; otherwise escapes it inside a paragraph
 * that keeps its white space.
 */
#include "mainwindow/PlainText.h"

#include <QTextDocument>

QString plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}
