/*
 * Joins the version constants; 4, 1, 12 would read "4.112".
 */
#include "Version.h"

namespace kavro {

QString VersionText()
{
    return QString::number(kVersionMajor) + u'.' + QString::number(kVersionMinor) + QString::number(kVersionRevision);
}

} // namespace kavro
