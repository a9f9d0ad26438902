/*
 * Builds a static invitation page on a white background: an accent-coloured heading and a
 * multi-line grey body. Both keep 20-point side margins, and the body sits 16 points under the
 * heading's bottom.
 */
#include "account/SettledViewController.h"

#include "core/Palette.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"

namespace kelvora {

void SettledViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("海外买手入驻");
    view()->setBackgroundColor(kit::Color::whiteColor());
    // Both label widths come from the view's bounds at load time (width minus 40).
    double width = view()->bounds().width();
    auto heading = Palette::label(18, Palette::accent());
    heading->setFrame({20, kit::NavigationBar::fullHeight + 30, width - 40, 30});
    heading->setText("成为Kelvora海外买手");
    view()->addSubview(heading);
    auto body = Palette::label(14, Palette::grey04());
    body->setNumberOfLines(0);
    body->setFrame({20, heading->frame().maxY() + 16, width - 40, 220});
    body->setText("如果您常住海外，熟悉当地的好物与品牌，欢迎入驻Kelvora全球购，开设您的买手店铺。\n\n"
                  "入驻条件：持有海外长期居留身份；能提供商品的正规购买凭证；遵守跨境电商的相关规定。\n\n"
                  "请将您的姓名、所在国家和主营品类发送至客服，我们会在三个工作日内与您联系。");
    view()->addSubview(body);
}

}  // namespace kelvora
