// Filtered two-pass rescaling and grey conversion of 24-bit pictures.
#pragma once

#include <functional>

#include "images/image_engine.h"

namespace images {

using TFilterFunction = float (*)(float);
using TResampleProgress = std::function<void(int minimum, int maximum, int position)>;

// The Lanczos window of radius 3.
float Lanczos3Filter(float x);

// Resizes the source (as 24-bit) into the target of newWidth x newHeight. Sample
// positions are pixel centres and the weights of each output pixel add up to one, so a
// uniform area keeps its value. A source of no pixels leaves the target sized and blank.
void ResampleBitmap(const TBitmap& source, TBitmap& target, int newWidth, int newHeight, TFilterFunction filter,
                    float support, const TResampleProgress& progress = {});

// Every pixel of a 24-bit picture gets one grey value (Rec. 601 luma) in all three channels.
void GrayScale(TBitmap& bitmap);

} // namespace images
