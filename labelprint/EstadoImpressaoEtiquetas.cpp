#include "labelprint/EstadoImpressaoEtiquetas.h"

#include "devices/U_RotinaBalanca.h"

// Out of line: the scale reader is only declared in the header.
TEstadoImpressaoEtiquetas::TEstadoImpressaoEtiquetas() = default;
TEstadoImpressaoEtiquetas::~TEstadoImpressaoEtiquetas() = default;
