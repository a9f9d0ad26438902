#pragma once
// A home container stand-in for page tests: keeps every route dictionary a page hands over.

#include <vector>

#include "catalogue/ViewControllerDelegate.h"
#include "kit/foundation/Value.h"

struct RouteRecorder : kelvora::ViewControllerDelegate {
    std::vector<kit::Value> routes;
    void gotoValue(kit::ViewController&, const kit::Value& value) override { routes.push_back(value); }
};
