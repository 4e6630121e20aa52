#!/usr/bin/env bash
# The Debian package as a person installs it: builds it from the build folder with cpack,
# checks it with lintian (no error), unpacks it into a temporary root and runs the host from
# there, which must load nothing from the build folder.
#   package_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/erp-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/erp-host_*_"$(dpkg --print-architecture)".deb)
[ -f "${debs[0]}" ] || fail "no erp-host_<version>_$(dpkg --print-architecture).deb was written: $(ls "$work/out")"
deb="${debs[0]}"
echo "package: $(basename "$deb")"

# lintian says so when it runs as root; that is not a finding.
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' | sed 's/^/lintian: /' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6core6 libsqlite3-0 libpq5 libxlsxwriter; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed (computed by dpkg-shlibdeps): $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)"
private="$root/usr/lib/$multiarch/erp-host"
for f in usr/bin/erp-host "usr/lib/$multiarch/erp-host/libexpedicao.so" usr/share/man/man1/erp-host.1.gz \
         usr/share/applications/erp-host.desktop usr/share/icons/hicolor/scalable/apps/erp-host.svg \
         usr/share/doc/erp-host/copyright usr/share/doc/erp-host/examples/expedicao.ini; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done
zcat "$root/usr/share/man/man1/erp-host.1.gz" | grep -q '^\.TP' || fail "the manual page has no commands"
zcat "$root/usr/share/man/man1/erp-host.1.gz" | grep -q 'print\\-ctrc' || fail "the manual page does not list print-ctrc"
for lib in "$private"/lib*.so.*; do
  [ -L "$lib" ] && continue
  readelf -d "$lib" | grep -q "SONAME.*\.so\.[0-9]" || fail "$(basename "$lib") has no versioned SONAME"
done
readelf -d "$root/usr/bin/erp-host" | grep -q 'RUNPATH.*\$ORIGIN/\.\./lib/'"$multiarch"'/erp-host' || fail "erp-host does not find its libraries through RUNPATH"

home="$work/home"
mkdir -p "$home"
export QT_QPA_PLATFORM=offscreen HOME="$home"
unset ERP_DB ERP_LIBRARY ERP_CONFIG
"$root/usr/bin/erp-host" init-db --demo --db "$home/erp.db" --quiet || fail "init-db --demo failed from the package"
LD_DEBUG=libs "$root/usr/bin/erp-host" demo --db "$home/erp.db" >"$work/demo.log" 2>"$work/ld.log" || { cat "$work/demo.log" >&2; fail "demo failed from the package"; }
grep -q "LibExit released" "$work/demo.log" || fail "the demo did not run through the library: $(cat "$work/demo.log")"
! grep -q "$build" "$work/ld.log" || fail "the installed host loaded files from the build folder: $(grep "$build" "$work/ld.log" | head -3)"
grep -q "erp-host/libexpedicao.so" "$work/ld.log" || fail "the library was not loaded from the package's private folder"
for f in delivery-map/delivery-map.pdf freight-bills/ctrc-layout1.escp freight-bills/ctrc-layout2.escp; do
  # The demo writes beside its database.
  [ -s "$home/$f" ] || fail "the demo did not write $f"
done
echo "package: lintian clean, installed host ran init-db --demo and demo"
