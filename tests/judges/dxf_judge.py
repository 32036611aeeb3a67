#!/usr/bin/python3
# The independent judge of written DXF files: Debian's python3-ezdxf reads the file, audits it
# and reports, one item a line, tab-separated:
#   unavailable                      ezdxf cannot be imported (the checks are then skipped)
#   read ok | read failed<TAB>why
#   audit<TAB>errors<TAB>fixes       and each one as "problem<TAB>text"
#   count<TAB>TYPE<TAB>LAYER<TAB>n   model-space entities per type and (upper-cased) layer
#   extents<TAB>x0<TAB>y0<TAB>x1<TAB>y1   of every model-space entity but the texts
#   text<TAB>layer<TAB>style<TAB>x<TAB>y<TAB>height<TAB>content   each TEXT, content last, its
#                                    "\U+XXXX" escapes decoded as DXF readers decode them
#   vertices<TAB>LAYER<TAB>closed<TAB>n<TAB>bulge ...   each POLYLINE
#   usage: dxf_judge.py FILE
import sys


def main():
    try:
        import ezdxf
        from ezdxf import bbox
        from ezdxf.lldxf.encoding import decode_dxf_unicode
    except ImportError:
        print("unavailable")
        return 0
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except Exception as e:  # the verdict, not a crash of the judge
        print("read failed\t%s" % str(e).replace("\n", " "))
        return 0
    print("read ok")
    auditor = doc.audit()
    print("audit\t%d\t%d" % (len(auditor.errors), len(auditor.fixes)))
    for e in list(auditor.errors) + list(auditor.fixes):
        print("problem\t%s" % str(e.message).replace("\n", " "))
    msp = doc.modelspace()
    counts = {}
    for e in msp:
        key = (e.dxftype(), e.dxf.layer.upper())
        counts[key] = counts.get(key, 0) + 1
    for (kind, layer), n in sorted(counts.items()):
        print("count\t%s\t%s\t%d" % (kind, layer, n))
    box = bbox.extents(e for e in msp if e.dxftype() != "TEXT")
    if box.has_data:
        print("extents\t%.9f\t%.9f\t%.9f\t%.9f"
              % (box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y))
    for t in msp.query("TEXT"):
        p = t.dxf.align_point if t.dxf.hasattr("align_point") else t.dxf.insert
        print("text\t%s\t%s\t%.9f\t%.9f\t%.9f\t%s"
              % (t.dxf.layer, t.dxf.style, p.x, p.y, t.dxf.height, decode_dxf_unicode(t.dxf.text)))
    for p in msp.query("POLYLINE"):
        bulges = " ".join("%.12f" % v.dxf.bulge for v in p.vertices)
        print("vertices\t%s\t%d\t%d\t%s"
              % (p.dxf.layer.upper(), 1 if p.is_closed else 0, len(p.vertices), bulges))
    return 0


if __name__ == "__main__":
    sys.exit(main())
