#pragma once

// A laid-out report painted as the operator gets it, on the preview's screen and into a PDF, and
// read back: the rectangles where each text and image was drawn.

#include "platform/ui/Relatorio.h"

#include <QStringList>

#include <vector>

namespace testsupport {

// What is wrong with the painted pages, one line per fault (empty when every page is sound):
// two elements whose places overlap, two texts drawn into one another or with no space between
// them on a line (1 beside 10 reads 110), a text drawn outside its element (cut at the edge or
// spilling into the next column), an element off the paper.
QStringList DefeitosDasPaginas(const std::vector<ui::TPaginaRelatorio>& paginas);

} // namespace testsupport
