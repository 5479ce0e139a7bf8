// View positions kept per text model: an entry leaves the store with its model.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "editor/view/memo_view.h"

namespace editor {
namespace {

std::string PositionStoreNumbered(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
    text.pop_back();
    return text;
}

TEST(MemoPositionStore, ADestroyedModelsEntryNeverReachesAnotherModel) {
    TMemoView view;
    TMemoSource other;
    other.Lines().SetTextStr(PositionStoreNumbered(50));
    const TCustomMemoSource* freedAddress = nullptr;
    {
        auto model = std::make_unique<TMemoSource>();
        model->Lines().SetTextStr(PositionStoreNumbered(200));
        view.SetSource(model.get());
        view.SetTopLine(100);
        model->SetCaretPos(2, 101);
        view.SetSource(&other);  // the view leaves: its position is kept for the model
        ASSERT_NE(view.PositionStore().Find(model.get()), nullptr);
        freedAddress = model.get();
    }
    // The model went away while the view showed another one.
    EXPECT_EQ(view.PositionStore().Find(freedAddress), nullptr);
    // Models made afterwards (one may take the freed address) start at their top.
    for (int i = 0; i < 4; ++i) {
        auto fresh = std::make_unique<TMemoSource>();
        fresh->Lines().SetTextStr(PositionStoreNumbered(200));
        view.SetSource(fresh.get());
        EXPECT_EQ(view.TopLine(), 0);
        EXPECT_EQ(fresh->GetCaretPoint(), (TPoint{0, 0}));
        view.SetSource(&other);
    }
}

TEST(MemoPositionStore, AStoreThatGoesFirstLeavesNoWatchBehind) {
    auto model = std::make_unique<TMemoSource>();
    model->Lines().SetTextStr(PositionStoreNumbered(20));
    {
        TMemoView view;
        view.SetSource(model.get());
        view.SetSource(nullptr);
        EXPECT_EQ(view.PositionStore().Count(), 2);  // the model and the internal one
    }
    // Edits and the end of the model call no watch of the destroyed view.
    model->Lines().SetTextStr("changed");
    model.reset();
}

} // namespace
} // namespace editor
