#pragma once
// The lines of the properties window, grouped under section headings, made
// from the file's and the media's facts. Kept apart from the widget so the
// wording can be checked without a window.
#include "shell/FileFacts.h"
#include "shell/MediaFacts.h"

#include <QList>
#include <QString>

namespace kinoru {

struct PropertyRow {
    QString section;  // "ファイル", "メディア", "ストリーム 1（映像）", "タグ"
    QString label;
    QString value;
};

QList<PropertyRow> describeProperties(const FileFacts& file, const MediaFacts& media);

// "1.5 MiB"; "532 バイト" below one KiB.
QString readableSize(qint64 bytes);
// "1:02:03.250", "0:00:01.000".
QString readableDuration(double seconds);

} // namespace kinoru
