#pragma once

#include "platform/report/report_export.h"

#include "platform/report/element.h"

#include <memory>
#include <utility>
#include <vector>

namespace report {

// The elements of a band or a region, in printing order; owns them.
class ERP_REPORT_EXPORT ElementList {
public:
    // Creates an element: list.add<Label>("ppLabel1", "Empresa:").
    template <typename T, typename... Args>
    T* add(Args&&... args)
    {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = element.get();
        elements_.push_back(std::move(element));
        return raw;
    }
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    // By name, also inside regions; nullptr when there is none.
    Element* find(const QString& name) const;
    // Every element, regions' children included.
    void forEach(const std::function<void(Element&)>& visit) const;

private:
    std::vector<std::unique_ptr<Element>> elements_;
};

} // namespace report
