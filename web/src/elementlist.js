// The element list as the desktop's element list window shows it: the columns "Nr", "Opis"
// and "Wartości", each row ending in its element's unit, several rows selectable.

const NBSP = '\u00a0';
// Column widths in characters of the list's fixed-width font; the header uses the same.
export const ELEMENT_COLUMNS = [4, 12];

const pad = (s, n) => s + NBSP.repeat(Math.max(1, n - [...s].length));

// One row: { caption: number, sub: [description, value] } and the unit.
export function elementRowText(item, unit) {
  const [desc = '', value = ''] = item.sub;
  return pad(item.caption, ELEMENT_COLUMNS[0]) + pad(desc, ELEMENT_COLUMNS[1]) +
    (unit ? `${value}${NBSP}${unit}` : value);
}
