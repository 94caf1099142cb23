// The start-up page may carry the application's first drawing: the window shows the lock
// screen without waiting for the scripts. Everything else about the page stays as served.
#include "host/page_assets.h"

#include <gtest/gtest.h>

namespace ombrivel {
namespace {

TEST(PageAssets, TheStartUpPageCarriesTheFirstDrawingAndItsClasses) {
  const std::string plain = pageAsset("/index.html", "", true)->body;
  ASSERT_NE(plain.find("Chargement d'Ombrivel"), std::string::npos);
  EXPECT_EQ(plain.find("data-drawn"), std::string::npos);

  const Json answer = {{"html", "<section class=\"panel\"><h2>Coffre local</h2></section>"},
                       {"effects", Json::array({Json{{"type", "focus"}, {"target", "x"}},
                                                Json{{"type", "classes"},
                                                     {"role", "pro"},
                                                     {"highContrast", true},
                                                     {"cognitive", false}}})}};
  const std::optional<FirstDrawing> first = firstDrawingOf(answer);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->bodyClasses, "role-pro high-contrast");
  const std::string page = pageAsset("/", "", true, &*first)->body;
  EXPECT_NE(page.find("<body class=\"role-pro high-contrast\">"), std::string::npos);
  EXPECT_NE(page.find("<div id=\"app\" aria-live=\"off\" data-drawn=\"\"><section class=\"panel\"><h2>Coffre local</h2>"
                      "</section></div>"),
            std::string::npos);
  EXPECT_EQ(page.find("Chargement d'Ombrivel"), std::string::npos);
  EXPECT_NE(page.find("name=\"ombrivel-host\" content=\"1\""), std::string::npos);  // the rest as served

  // Other files are never touched, and an answer without a drawing gives none.
  EXPECT_EQ(pageAsset("/assets/app.js", "", true, &*first)->body, pageAsset("/assets/app.js", "", true)->body);
  EXPECT_FALSE(firstDrawingOf(Json{{"effects", Json::array()}}));
  EXPECT_FALSE(firstDrawingOf(Json::array()));
  EXPECT_EQ(firstDrawingOf(Json{{"html", "<p>x</p>"}})->bodyClasses, "role-home");
}

}  // namespace
}  // namespace ombrivel
