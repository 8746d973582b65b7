#pragma once
// A quick count of the elements and attributes of an XML text, made before the
// XML reader sees it, so that a file with too many is refused at once rather
// than after the reader has spent its time on them. The count is an upper bound
// (every "=" inside a start tag counts as an attribute); comments, CDATA
// sections, processing instructions and declarations are passed over.
#include <QByteArray>
#include <QString>

namespace kinoru {

class MetafileBudget;

// Spends the text's elements and attributes from `budget` as it goes. Throws
// KinoruError when one element has more than metafile::kMaxAttributesPerElement
// attributes or the budget runs out, MetafileReadCancelled when cancelled.
void countXmlMarkup(const QByteArray& text, MetafileBudget& budget);
void countXmlMarkup(const QString& text, MetafileBudget& budget);

} // namespace kinoru
