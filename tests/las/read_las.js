// Reads a LAS file with las-js, a LAS 2.0 reader we did not write, and
// prints what it understood as JSON for tst_exports to check.
'use strict';

const { Las } = require('las-js');

async function main(path) {
    const las = new Las(path);
    const well = await las.wellParams();
    const curves = await las.curveParams();
    const result = {
        version: await las.version(),
        wrap: await las.wrap(),
        header: await las.header(),
        curveUnits: Object.fromEntries(Object.entries(curves).map(([name, curve]) => [name, curve.unit])),
        well: Object.fromEntries(Object.entries(well).map(([name, row]) => [name, row.value])),
        rows: await las.data(),
    };
    process.stdout.write(JSON.stringify(result));
}

main(process.argv[2]).catch((error) => {
    process.stderr.write(`las-js could not read ${process.argv[2]}: ${error && error.stack ? error.stack : error}\n`);
    process.exit(1);
});
