#include "ZRBizData/Trade/Panel/IZRTradePanelDataSource.h"

IZRTradePanelDataSource::~IZRTradePanelDataSource() = default;
