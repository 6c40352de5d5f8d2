#include "ZRBizData/User/ZRUserInfo.h"

int32_t ZRUserInfo::usContractState(int32_t kind, bool hasUser) const
{
    constexpr int32_t kNotSigned = 1;
    constexpr int32_t kSigned = 2;
    if (!hasUser)
        return 0;
    if (kind == 0) {
        for (const ZRUserAccount &a : accounts) {
            if (a.usNightStockContract)
                return *a.usNightStockContract == 1 ? kSigned : kNotSigned;
        }
        return kNotSigned;
    }
    if (kind == 1) {
        for (const ZRUserAccount &a : accounts) {
            if (a.usFractionalTradingContract == 1)
                return kSigned;
        }
    }
    return kNotSigned;
}
