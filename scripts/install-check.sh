#!/usr/bin/env bash
# Installs a built tree into a staging folder, as `cmake --install` under /opt/plantfloor would,
# checks that every installed binary finds the engine beside itself (an RPATH relative to the
# binary, never the build folder), runs the installed host offscreen on a fresh demo plant with
# each plug-in, and builds the Debian package. Start from the repository's top folder, after the
# build.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PREFIX=/opt/plantfloor

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null
root="$stage$PREFIX"
for f in "$root"/bin/plant-host "$root"/bin/plantdb "$root"/lib/libplantdb.so "$root"/lib/libpalletmod.so \
         "$root"/lib/libconsultaetq.so; do
  rpath=$(readelf -d "$f" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
  if [ "$rpath" != '$ORIGIN/../lib' ]; then
    echo "install: $f has the RPATH '$rpath', not \$ORIGIN/../lib" >&2
    exit 1
  fi
done

# The smoke of the main job, on the installed host from its staging folder: a fresh demo plant
# (created and seeded on first run), the pallet screen and the label query screen.
export XDG_DATA_HOME="$stage/data" ClientName=DEMO QT_QPA_PLATFORM=offscreen
smoke() {
  local out
  out=$("$root/bin/plant-host" --exit-after 1000 "${@:2}")
  if ! grep -qF "closing window \"$1\"" <<<"$out"; then
    echo "install: the installed host did not show \"$1\": $out" >&2
    exit 1
  fi
}
smoke "Manutenção Pallet"
smoke "Consulta Etiqueta" --library libconsultaetq.so --export Ex_F_ConsultaEtiqueta
"$root/bin/plantdb" sql "$XDG_DATA_HOME/plantfloor/demo-plant.db" "select 1 from dual" >/dev/null

# The package, with the run-time dependencies that dpkg-shlibdeps reads from the binaries.
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls -t "$BUILD_DIR"/plantfloor_*.deb | head -n1)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6serialport6 libsqlite3-0; do
  if ! grep -q "\b$needed\b" <<<"$depends"; then
    echo "install: $deb does not depend on $needed: $depends" >&2
    exit 1
  fi
done
if ! grep -q "\.$PREFIX/bin/plant-host$" <<<"$(dpkg-deb -c "$deb")"; then
  echo "install: $deb holds no $PREFIX/bin/plant-host" >&2
  exit 1
fi
echo "install: $deb (Depends: $depends)"
