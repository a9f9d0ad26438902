#pragma once
// What the goods page's tab bar tells its owner: the index (0, 1 or 2) of a newly chosen tab.

namespace kelvora {

class GoodsDetailFooterDelegate {
public:
    virtual ~GoodsDetailFooterDelegate() = default;
    virtual void goodsDetailFooter(long index) { (void)index; }
};

}  // namespace kelvora
