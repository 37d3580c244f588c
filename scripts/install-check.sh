#!/usr/bin/env bash
# Installs a built tree into a staging folder, as `cmake --install` under /opt/plantfloor would,
# checks that every installed binary finds the engine beside itself (an RPATH relative to the
# binary, never the build folder), runs the installed host offscreen on a fresh demo plant with
# each plug-in, builds the Debian package, checks what it holds (the programs, their links on the
# PATH, the documentation and the example settings) and runs the host as the PATH finds it. As
# root, on a machine where the package is not installed, the package itself is installed for that
# run and removed again; otherwise the PATH leads to the staged tree through the package's links.
# Start from the repository's top folder, after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PREFIX=/opt/plantfloor
DOC=/usr/share/doc/plantfloor

stage=$(mktemp -d)
installed_here=""
cleanup() {
  if [ -n "$installed_here" ]; then
    dpkg -r plantfloor >/dev/null || echo "install: could not remove the package installed for the check" >&2
  fi
  rm -rf "$stage"
}
trap cleanup EXIT
DESTDIR="$stage" cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null
DESTDIR="$stage" cmake --install "$BUILD_DIR" --prefix "$PREFIX" --component system >/dev/null
root="$stage$PREFIX"
for f in "$root"/bin/plant-host "$root"/bin/plantdb "$root"/lib/libplantdb.so "$root"/lib/libpalletmod.so \
         "$root"/lib/libconsultaetq.so; do
  rpath=$(readelf -d "$f" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
  if [ "$rpath" != '$ORIGIN/../lib' ]; then
    echo "install: $f has the RPATH '$rpath', not \$ORIGIN/../lib" >&2
    exit 1
  fi
done

# The smoke of the main job, on the installed host: a fresh demo plant (created and seeded on
# first run), the pallet screen and the label query screen. First from its staging folder.
export XDG_DATA_HOME="$stage/data" ClientName=DEMO QT_QPA_PLATFORM=offscreen
smoke() {
  local host=$1 window=$2 out
  shift 2
  out=$("$host" --exit-after 1000 "$@")
  if ! grep -qF "closing window \"$window\"" <<<"$out"; then
    echo "install: the installed host ($host) did not show \"$window\": $out" >&2
    exit 1
  fi
  if ! grep -qF "plant-host: acting as the station DEMO (from ClientName)" <<<"$out"; then
    echo "install: the installed host ($host) did not say which station it acts as: $out" >&2
    exit 1
  fi
}
smoke "$root/bin/plant-host" "Manutenção Pallet"
smoke "$root/bin/plant-host" "Consulta Etiqueta" --library libconsultaetq.so --export Ex_F_ConsultaEtiqueta
"$root/bin/plantdb" sql "$XDG_DATA_HOME/plantfloor/demo-plant.db" "select 1 from dual" >/dev/null

# The package, with the run-time dependencies that dpkg-shlibdeps reads from the binaries.
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls -t "$BUILD_DIR"/plantfloor_*.deb | head -n1)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6serialport6 libqt6multimedia6 libsqlite3-0; do
  if ! grep -q "\b$needed\b" <<<"$depends"; then
    echo "install: $deb does not depend on $needed: $depends" >&2
    exit 1
  fi
done
contents=$(dpkg-deb -c "$deb")
holds() {
  if ! grep -qE "$1" <<<"$contents"; then
    echo "install: $deb holds no $2" >&2
    exit 1
  fi
}
holds " \.$PREFIX/bin/plant-host$" "$PREFIX/bin/plant-host"
holds " \./usr/bin/plant-host -> $PREFIX/bin/plant-host$" "link /usr/bin/plant-host to $PREFIX/bin/plant-host"
holds " \./usr/bin/plantdb -> $PREFIX/bin/plantdb$" "link /usr/bin/plantdb to $PREFIX/bin/plantdb"
for doc in README.md docs/station.md docs/pallet.md docs/production.md docs/label-query.md docs/examples/station.ini; do
  holds " \.$DOC/$doc$" "$DOC/$doc"
done

# The host as the PATH finds it, by its name alone.
if [ "$(id -u)" = 0 ] && ! dpkg-query -W -f='${db:Status-Status}' plantfloor 2>/dev/null | grep -qx installed; then
  dpkg -i "$deb" >/dev/null
  installed_here=yes
  path_dir=/usr/bin
else
  # Without root (or beside a station's own installation): the package's links, as they are,
  # re-rooted into the staging folder.
  path_dir="$stage/path"
  mkdir -p "$path_dir"
  for program in plant-host plantdb; do
    ln -s "$stage$(readlink "$stage/usr/bin/$program")" "$path_dir/$program"
  done
fi
found=$(PATH="$path_dir:$PATH" command -v plant-host)
if [ "$found" != "$path_dir/plant-host" ]; then
  echo "install: the PATH finds plant-host at '$found', not in $path_dir" >&2
  exit 1
fi
export XDG_DATA_HOME="$stage/data-path"
PATH="$path_dir:$PATH" smoke plant-host "Manutenção Pallet"
PATH="$path_dir:$PATH" plantdb sql "$XDG_DATA_HOME/plantfloor/demo-plant.db" "select 1 from dual" >/dev/null
if [ -n "$installed_here" ]; then
  for doc in README.md docs/examples/station.ini; do
    [ -f "$DOC/$doc" ] || { echo "install: the installed package has no $DOC/$doc" >&2; exit 1; }
  done
  dpkg -r plantfloor >/dev/null
  installed_here=""
  if [ -e /usr/bin/plant-host ] || [ -e "$PREFIX/bin/plant-host" ] || [ -e "$DOC/README.md" ]; then
    echo "install: removing the package left its files behind" >&2
    exit 1
  fi
  echo "install: installed $deb, ran plant-host from the PATH, removed it"
else
  echo "install: ran plant-host from the PATH through the package's links into the staged tree"
fi
echo "install: $deb (Depends: $depends)"
