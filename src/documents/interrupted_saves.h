// OfferInterruptedSaves: what a start tells of files whose write in place was cut off
// (the program killed, the power gone): each one's old bytes, kept, are offered back.
#pragma once

namespace documents {

// For each file a write in place left neither old nor new, asks whether to put its old
// content back; the copies no longer needed go. Called once as the program starts, before
// the last session's documents are opened.
void OfferInterruptedSaves();

} // namespace documents
