#pragma once
// What every action file needs: the App and its frame operations, and the download
// effect. Each folder's screens register their actions in a `registerXActions(table)`
// declared in that folder's header and named in its row of the section table.
#include "ui/shell/app.h"

namespace ombrivel {

// Queues a file for the person to keep (download or save dialog).
struct Download;
void offerDownload(App& app, const Download& download);

}  // namespace ombrivel
