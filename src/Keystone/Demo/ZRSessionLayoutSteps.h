#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QSize>

class ZRMainWindow;

// The session walk's layout steps on the quote page of the security the walk
// opened, each reached by how the page lays its columns out:
//   "resized"   the window made smaller (kZRSessionResizedSize): the watch list and
//               the detail column keep their widths, the chart takes what is
//               left; the window gets its size back after the picture;
//   "collapsed" the chart header's collapse button clicked: the detail column
//               hidden, the chart across its place; clicked again after the
//               picture, so the next steps find the page as it was.
KEYSTONEDEMO_EXPORT QList<ZRDemo::State> zrSessionLayoutSteps(ZRMainWindow *window, const QString &code);

// The window's size in the "resized" picture, on a screen that holds it.
inline constexpr QSize kZRSessionResizedSize{1280, 800};
