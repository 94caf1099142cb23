#include "knowledge/phrase_automaton.h"

#include <algorithm>
#include <queue>

#include "core/text/folded_pieces.h"

namespace ombrivel {

int PhraseAutomaton::child(int node, unsigned char c) const {
  const auto& edges = nodes_[static_cast<std::size_t>(node)].edges;
  auto it = std::lower_bound(edges.begin(), edges.end(), std::make_pair(c, 0),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
  return it != edges.end() && it->first == c ? it->second : -1;
}

int PhraseAutomaton::add(const std::string& phrase) {
  longest_ = std::max(longest_, phrase.size());
  int node = 0;
  for (unsigned char c : phrase) {
    int next = child(node, c);
    if (next < 0) {
      next = static_cast<int>(nodes_.size());
      nodes_.emplace_back();
      auto& edges = nodes_[static_cast<std::size_t>(node)].edges;
      edges.insert(std::upper_bound(edges.begin(), edges.end(), std::make_pair(c, 0),
                                    [](const auto& a, const auto& b) { return a.first < b.first; }),
                   {c, next});
    }
    node = next;
  }
  int id = static_cast<int>(phraseCount_++);
  nodes_[static_cast<std::size_t>(node)].phrases.push_back(id);
  return id;
}

void PhraseAutomaton::build() {
  std::queue<int> queue;
  for (int c = 0; c < 256; ++c) {
    int t = child(0, static_cast<unsigned char>(c));
    rootNext_[c] = t < 0 ? 0 : t;
    if (t > 0) {
      nodes_[static_cast<std::size_t>(t)].fail = 0;
      queue.push(t);
    }
  }
  while (!queue.empty()) {
    int s = queue.front();
    queue.pop();
    for (const auto& [c, t] : nodes_[static_cast<std::size_t>(s)].edges) {
      int f = step(nodes_[static_cast<std::size_t>(s)].fail, c);
      Node& n = nodes_[static_cast<std::size_t>(t)];
      n.fail = f;
      n.outLink = nodes_[static_cast<std::size_t>(f)].phrases.empty() ? nodes_[static_cast<std::size_t>(f)].outLink : f;
      queue.push(t);
    }
  }
}

// Goes from `node` on byte c, following fail links (built breadth-first, so every
// node used here already has its own).
int PhraseAutomaton::step(int node, unsigned char c) const {
  while (node != 0) {
    int t = child(node, c);
    if (t >= 0) return t;
    node = nodes_[static_cast<std::size_t>(node)].fail;
  }
  return rootNext_[c];
}

std::vector<bool> PhraseAutomaton::scan(const std::string& text) const {
  std::vector<bool> found(phraseCount_, false);
  std::vector<bool> reported(nodes_.size(), false);
  int node = 0;
  for (unsigned char c : text) {
    node = step(node, c);
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    for (int o = n.phrases.empty() ? n.outLink : node; o >= 0 && !reported[static_cast<std::size_t>(o)];
         o = nodes_[static_cast<std::size_t>(o)].outLink) {
      reported[static_cast<std::size_t>(o)] = true;
      for (int id : nodes_[static_cast<std::size_t>(o)].phrases) found[static_cast<std::size_t>(id)] = true;
    }
  }
  return found;
}

PhraseAutomaton::PieceDigest PhraseAutomaton::digest(const std::string& piece) const {
  return {scan(piece), pieceEdges(piece, longest_)};
}

std::vector<bool> PhraseAutomaton::scanPieces(const std::vector<const PieceDigest*>& pieces) const {
  std::vector<const std::string*> edges;
  edges.reserve(pieces.size());
  for (const PieceDigest* p : pieces) edges.push_back(&p->edges);
  // A phrase that straddles a seam is in the seams' text; one inside a piece is in its digest.
  std::vector<bool> found = scan(seamText(edges));
  for (const PieceDigest* p : pieces)
    for (std::size_t i = 0; i < found.size() && i < p->found.size(); ++i)
      if (p->found[i]) found[i] = true;
  return found;
}

}  // namespace ombrivel
