/*
 * Draws a random Z3M menu document: each list gets an index within its items, each check a fair
 * coin, returned as JSON.
 */
#include "random_documents.h"
#include "settings/z3m_document.h"

namespace z3mq {

Json randomZ3mDocument(std::mt19937& random) {
  Z3mDocument document;
  for (std::size_t i = 0; i < kMenuListFields.size(); ++i) {
    const int last = static_cast<int>(kMenuListFields[i].items.size()) - 1;
    document.menu.lists[i] = std::uniform_int_distribution<int>(0, last)(random);
  }
  for (bool& check : document.menu.checks) check = std::bernoulli_distribution()(random);
  return z3mDocumentJson(document);
}

}  // namespace z3mq
