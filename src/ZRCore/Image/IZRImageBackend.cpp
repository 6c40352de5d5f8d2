#include "ZRCore/Image/IZRImageBackend.h"

IZRImageBackend::~IZRImageBackend() = default;
